/*
 * Checks the display lists that standInUseFontBitmaps builds from a selected font by recording the
 * glBitmap calls and comparing them with glyphs rendered here directly with FreeType.
 * RecordedGlyphs and ReferenceFace both produce Glyph values, so one equality test covers size,
 * origin, advance and pixels. BuildOverlayLists takes the whole path from device context to two
 * list builds, and two fixtures keep its result for their suites: one with the installed font, one
 * with no font to be found. Other tests cover refused requests, damaged font files, and the
 * lifetime of a font that is deleted while still selected.
 */
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform_state.h"
#include "platform/x11/device_context.h"
#include "platform/x11/font_bitmaps.h"
#include "platform/x11/native_window.h"
#include "tests/support/only_font_files.h"
#include "tests/support/recording_gl.h"
#include "tests/support/table_case.h"

namespace {

// One glyph as a list draws it: glBitmap's arguments and its rows, top row first.
struct Glyph {
  int width = 0, height = 0;
  float xOrigin = 0, yOrigin = 0, xMove = 0, yMove = 0;
  std::vector<std::string> rows;
  bool imageGiven = true;  // even a blank glyph must hand GL an image, or the list loses its advance

  // Compares the members exactly, floats included; the reference values are whole numbers, so no
  // tolerance is needed. Since imageGiven takes part, a recorded glyph without an image differs
  // from a reference glyph that has the same pixels.
  bool operator==(const Glyph&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Glyph's namespace. A
// failed comparison then shows the two glyphs as rows of # and dots.
void PrintTo(const Glyph& glyph, std::ostream* out) {
  *out << glyph.width << "x" << glyph.height << " origin (" << glyph.xOrigin << "," << glyph.yOrigin << ") move ("
       << glyph.xMove << "," << glyph.yMove << ")" << (glyph.imageGiven ? "" : " no image");
  for (const std::string& row : glyph.rows) *out << "\n" << row;
}

// In the Windows API a positive height is that of the character cell, not of the em square, so 12
// here goes with 10 pixels per em in ReferenceFace. The caller must pass the font to DeleteObject.
HFONT RequestOverlayFont() {
  return CreateFontA(12, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

// The glyphs of the recorded glBitmap calls, in order.
std::vector<Glyph> RecordedGlyphs(const RecordingGL& recorder) {
  std::vector<Glyph> glyphs;
  for (const RecordedBitmap& bitmap : recorder.Bitmaps()) {
    Glyph glyph;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    glyph.xOrigin = bitmap.xOrigin;
    glyph.yOrigin = bitmap.yOrigin;
    glyph.xMove = bitmap.xMove;
    glyph.yMove = bitmap.yMove;
    // glBitmap takes the bottom row first, while Glyph keeps the top row first, so the rows are
    // copied in reverse.
    glyph.rows.assign(bitmap.rows.rbegin(), bitmap.rows.rend());
    glyph.imageGiven = bitmap.imageGiven;
    glyphs.push_back(glyph);
  }
  return glyphs;
}

// DejaVu Sans at 10 pixels per em, rendered straight with FreeType: the font the overlay's
// request must map to, and what each list must hold.
class ReferenceFace {
 public:
  // Failures are not reported here: the members keep their defaults, and Loaded tells whether the
  // face can be used.
  ReferenceFace() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The two strings belong to the match pattern, so they are copied before that pattern is
      // destroyed.
      family_ = reinterpret_cast<const char*>(family);
      file_ = reinterpret_cast<const char*>(file);
    }
    if (match != nullptr) FcPatternDestroy(match);
    if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, file_.c_str(), 0, &face_) == 0)
      FT_Set_Pixel_Sizes(face_, 0, 10);
  }
  // The face goes first, because FT_Done_FreeType also destroys the faces of its library and would
  // leave face_ dangling.
  ~ReferenceFace() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  // fontconfig answers with the closest font it has, so a match alone proves nothing; the family
  // name must be compared too.
  bool Loaded() const { return family_ == "DejaVu Sans" && face_ != nullptr; }
  const std::string& File() const { return file_; }
  // FT_Get_Char_Index returns 0 for a character the face does not map, so such a character renders
  // as the missing-glyph box.
  Glyph RenderCharacter(char32_t character) const { return Render(FT_Get_Char_Index(face_, character)); }
  // Needs a loaded face. If the glyph cannot be loaded, the result has no rows and no advance,
  // which Blank reports as blank.
  Glyph Render(FT_UInt index) const {
    Glyph glyph;
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return glyph;
    const FT_GlyphSlot slot = face_->glyph;
    glyph.width = int(slot->bitmap.width);
    glyph.height = int(slot->bitmap.rows);
    // FreeType measures from the origin to the bitmap's left edge, glBitmap from the bitmap's
    // lower left corner to the origin, hence the changed sign.
    glyph.xOrigin = float(-slot->bitmap_left);
    // bitmap_top counts the rows above the baseline, so the rest lie below it: a glyph 8 rows high
    // with a top of 6 gets a yOrigin of 2.
    glyph.yOrigin = float(glyph.height - slot->bitmap_top);
    // The advance is in 64ths of a pixel, and adding 32 rounds it to the nearest whole one: 350
    // gives 382 / 64 = 5, 360 gives 392 / 64 = 6.
    glyph.xMove = float((slot->advance.x + 32) / 64);
    for (int y = 0; y < glyph.height; ++y) {
      // Rows are pitch bytes apart, which can be more than the width needs because of padding.
      const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
      std::string bits;
      // Each byte holds eight pixels, leftmost in the highest bit: x = 10 reads byte 1 with the
      // mask 0x80 >> 2 = 0x20.
      for (int x = 0; x < glyph.width; ++x) bits += (row[x / 8] & (0x80 >> (x % 8))) ? '#' : '.';
      glyph.rows.push_back(bits);
    }
    return glyph;
  }

 private:
  std::string family_, file_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// A glyph with no rows counts as blank too, so asserting that a glyph is not blank also catches a
// failed render.
bool Blank(const Glyph& glyph) {
  return std::all_of(glyph.rows.begin(), glyph.rows.end(),
                     [](const std::string& row) { return row.find('#') == std::string::npos; });
}

// The overlay's 256 lists, built twice in one context as the program may build them: what
// the first build recorded, and what both said on standard error.
struct BuiltLists {
  bool built, builtAgain;
  std::vector<Glyph> glyphs;
  std::string standardError;
};

BuiltLists BuildOverlayLists() {
  platformReset();  // standard error may speak again
  // The recorder must exist before the first build, since the glyphs are read from the calls it
  // collects.
  RecordingGL recorder;
  NativeWindow window{};
  const HDC dc = GetDC(&window);
  const HFONT font = RequestOverlayFont();
  SelectObject(dc, font);
  // One capture spans both builds, so a notice printed by each of them would appear twice in
  // standardError.
  testing::internal::CaptureStderr();
  BuiltLists lists;
  lists.built = standInUseFontBitmaps(dc, 0, 256, 1);
  // Read between the two builds, so that glyphs holds the first build's bitmaps alone.
  lists.glyphs = RecordedGlyphs(recorder);
  lists.builtAgain = standInUseFontBitmaps(dc, 0, 256, 1);
  lists.standardError = testing::internal::GetCapturedStderr();
  // The font is still selected at this point; the context lets go of it first, and the deletion
  // then ends its life.
  ReleaseDC(&window, dc);
  DeleteObject(font);
  return lists;
}

// The overlay's 256 lists, built once for the suite.
class GlyphLists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    reference_ = new ReferenceFace;
    lists_ = new BuiltLists(BuildOverlayLists());
  }
  static void TearDownTestSuite() {
    delete lists_;
    delete reference_;
  }
  // A fatal failure here keeps the test body from running, so the bodies can rely on a loaded
  // reference face and 256 glyphs.
  void SetUp() override {
    ASSERT_TRUE(reference_->Loaded()) << "DejaVu Sans (fonts-dejavu-core) is not installed";
    ASSERT_TRUE(lists_->built);
    ASSERT_EQ(lists_->glyphs.size(), 256u);
  }

  // The lists start at code 0, so a glyph's place in the recording is its character code.
  static const Glyph& List(unsigned code) { return lists_->glyphs.at(code); }

  static ReferenceFace* reference_;
  static BuiltLists* lists_;
};

ReferenceFace* GlyphLists::reference_ = nullptr;
BuiltLists* GlyphLists::lists_ = nullptr;

// Bitmaps flipped bottom-up, wide rows, descenders, and Windows-1252's own row 0x80..0x9F.
TEST_F(GlyphLists, HoldTheSubstituteFacesGlyphsForWindows1252Codes) {
  // From 0x80 to 0x9F the code differs from the Unicode value, as with 0x80 for U+20AC; from 0xA0
  // up they agree, as with 0xE9 for U+00E9.
  const struct {
    unsigned code;
    char32_t character;
  } cases[] = {{'F', U'F'},     {'g', U'g'},     {'W', U'W'},     {'7', U'7'},     {0x80, U'\u20AC'},
               {0x8A, U'\u0160'}, {0x99, U'\u2122'}, {0x9F, U'\u0178'}, {0xE9, U'\u00E9'}, {0xFF, U'\u00FF'}};
  for (const auto& example : cases) {
    const Glyph expected = reference_->RenderCharacter(example.character);
    // Without this, a failed render could match an empty list and the comparison would prove
    // nothing.
    ASSERT_FALSE(Blank(expected)) << "code " << example.code;
    EXPECT_EQ(List(example.code), expected) << "code " << example.code;
  }
}

TEST_F(GlyphLists, AdvanceByTheGlyphsWidth) {
  for (unsigned digit = '1'; digit <= '9'; ++digit) EXPECT_EQ(List(digit).xMove, List('0').xMove) << char(digit);
  EXPECT_GT(List('0').xMove, 0);
  // A wide and a narrow letter must differ, which rules out one fixed advance for the whole font.
  EXPECT_GT(List('W').xMove, List('i').xMove);
  for (const Glyph& glyph : lists_->glyphs) EXPECT_EQ(glyph.yMove, 0);
}

TEST_F(GlyphLists, BlankCharactersDrawNoBitmapButAdvance) {
  for (unsigned code : {0x20u, 0xA0u}) {
    const Glyph& glyph = List(code);
    EXPECT_EQ(glyph.width, 0) << code;
    EXPECT_EQ(glyph.height, 0) << code;
    // The code can serve as the character here, because Windows-1252 and Unicode agree on 0x20 and
    // 0xA0.
    EXPECT_EQ(glyph.xMove, reference_->RenderCharacter(code).xMove) << code;
    EXPECT_GT(glyph.xMove, 0) << code;
    EXPECT_TRUE(glyph.imageGiven) << code;
  }
}

// Controls, DEL and the codes Windows-1252 leaves unassigned show the face's missing-glyph box.
TEST_F(GlyphLists, CodesWithoutACharacterDrawTheMissingGlyphBox) {
  // Glyph index 0 is the missing-glyph box by the convention of TrueType fonts.
  const Glyph box = reference_->Render(0);
  ASSERT_FALSE(Blank(box));
  ASSERT_GT(box.xMove, 0);
  std::vector<unsigned> codes{0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
  for (unsigned code = 0; code < 0x20; ++code) codes.push_back(code);
  for (unsigned code : codes) EXPECT_EQ(List(code), box) << "code " << code;
  // Guards against a build that draws the box for all codes, which would pass the loop above.
  EXPECT_NE(List('A'), box);
}

TEST(FontBitmaps, BuildsTheRequestedRangeOfCodesFromTheListBaseOn) {
  const ReferenceFace reference;
  ASSERT_TRUE(reference.Loaded()) << "DejaVu Sans (fonts-dejavu-core) is not installed";
  RecordingGL recorder;
  NativeWindow window{};
  const HDC dc = GetDC(&window);
  const HFONT font = RequestOverlayFont();
  SelectObject(dc, font);
  // Codes and list numbers advance together: 'A' goes to list 500, 'B' to 501 and 'C' to 502.
  ASSERT_TRUE(standInUseFontBitmaps(dc, 'A', 3, 500));

  std::vector<std::string> lists;
  for (const std::string& call : recorder.Calls())
    if (call.rfind("glNewList(", 0) == 0) lists.push_back(call);
  EXPECT_EQ(lists,
            (std::vector<std::string>{"glNewList(500,0x1300)", "glNewList(501,0x1300)", "glNewList(502,0x1300)"}));
  EXPECT_EQ(RecordedGlyphs(recorder),
            (std::vector<Glyph>{reference.RenderCharacter('A'), reference.RenderCharacter('B'),
                                reference.RenderCharacter('C')}));
  ReleaseDC(&window, dc);
  EXPECT_TRUE(DeleteObject(font));
}

TEST(FontBitmaps, RefusesWithoutBuildingAnyList) {
  RecordingGL recorder;
  NativeWindow window{};
  const HDC dc = GetDC(&window);
  EXPECT_FALSE(standInUseFontBitmaps(dc, 0, 256, 1)) << "no font selected";
  EXPECT_FALSE(standInUseFontBitmaps(nullptr, 0, 256, 1)) << "no device context";

  const HFONT font = RequestOverlayFont();
  SelectObject(dc, font);
  // 200 + 57 = 257, so the last code would be 256, one past what 8 bits hold; a count of 56 would
  // end exactly at 255.
  EXPECT_FALSE(standInUseFontBitmaps(dc, 200, 57, 1)) << "codes beyond 8 bits";
  const HFONT heightless = CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  SelectObject(dc, heightless);
  EXPECT_FALSE(standInUseFontBitmaps(dc, 0, 256, 1)) << "no height";
  // Checked once after the four refusals: none of them may have made even one recorded GL call.
  EXPECT_TRUE(recorder.Calls().empty());

  ReleaseDC(&window, dc);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(heightless));
}

// What the lists are built from, for a test to match against the screen: it tells which font
// drew the glyphs and leaves the notice to the lists.
TEST(GlyphBitmaps, SayWhetherTheBuiltInFontStandsInAndPrintNothing) {
  // Lets standard error speak again, so the empty capture below cannot be explained by a notice
  // already given in an earlier test.
  platformReset();
  const HFONT font = RequestOverlayFont();
  const std::optional<GlyphBitmaps> installed = x11RenderGlyphBitmaps(*font, 0, 256);
  ASSERT_TRUE(installed.has_value());
  EXPECT_FALSE(installed->builtin);
  EXPECT_EQ(installed->glyphs.size(), 256u);

  std::optional<GlyphBitmaps> builtin;
  testing::internal::CaptureStderr();
  {
    const NoFontInstalled noFont;
    builtin = x11RenderGlyphBitmaps(*font, 'A', 3);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(builtin.has_value());
  EXPECT_TRUE(builtin->builtin);
  EXPECT_EQ(builtin->glyphs.size(), 3u);
  EXPECT_TRUE(DeleteObject(font));
}

// The overlay's 256 lists when fontconfig finds no font.
class BuiltInFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Hides the installed fonts only while the lists are built; the tests then read the stored
    // result.
    const NoFontInstalled noFont;
    lists_ = new BuiltLists(BuildOverlayLists());
  }
  static void TearDownTestSuite() { delete lists_; }
  void SetUp() override {
    ASSERT_TRUE(lists_->built);
    ASSERT_EQ(lists_->glyphs.size(), 256u);
  }

  static const Glyph& List(unsigned code) { return lists_->glyphs.at(code); }
  // There is no reference face in this suite, so the box is taken from a control code, which has
  // no character to draw.
  static const Glyph& MissingGlyphBox() { return List(0x01); }

  static BuiltLists* lists_;
};

BuiltLists* BuiltInFont::lists_ = nullptr;

// Every character a frame-rate readout can hold: a number in either notation with either
// separator, the infinities, NaN and the unit.
constexpr const char kReadoutCharacters[] = "0123456789.,-+EINFAfps";

TEST_F(BuiltInFont, SaysOnceOnStandardErrorThatItIsInUse) {
  EXPECT_TRUE(lists_->builtAgain);
  // Two builds ran under the capture, so a match with this single line shows that the second one
  // stayed silent.
  EXPECT_EQ(lists_->standardError, "quendrel: no font found; text is drawn in the built-in bitmap font.\n");
}

TEST_F(BuiltInFont, DrawsEachReadoutCharacterAsAGlyphOfItsOwn) {
  const Glyph& box = MissingGlyphBox();
  ASSERT_FALSE(Blank(box));
  for (const char* c = kReadoutCharacters; *c != '\0'; ++c) {
    SCOPED_TRACE(std::string("character ") + *c);
    const Glyph& glyph = List(static_cast<unsigned char>(*c));
    EXPECT_FALSE(Blank(glyph));
    EXPECT_NE(glyph, box);
    // Starting after c compares each pair of characters once.
    for (const char* other = c + 1; *other != '\0'; ++other)
      EXPECT_NE(glyph, List(static_cast<unsigned char>(*other))) << "same as " << *other;
    EXPECT_EQ(glyph.xOrigin, 0);
    // With the origin at the left edge, an advance greater than the width leaves at least one
    // empty column before the next glyph.
    EXPECT_GT(glyph.xMove, glyph.width) << "no gap to the next glyph";
    EXPECT_EQ(glyph.yMove, 0);
  }
}

// Capitals, digits and signs stand on the baseline; a comma and a p hang below it.
TEST_F(BuiltInFont, StandsItsGlyphsOnTheBaseline) {
  // yOrigin is the number of rows below the baseline, so 0 puts the bottom row right on it.
  for (char c : std::string("0123456789.-+EINFAfs")) EXPECT_EQ(List(static_cast<unsigned char>(c)).yOrigin, 0) << c;
  for (char c : {',', 'p'}) EXPECT_GT(List(static_cast<unsigned char>(c)).yOrigin, 0) << c;
  for (char c : {'0', 'E', 'f'}) EXPECT_EQ(List(static_cast<unsigned char>(c)).height, List('1').height) << c;
}

TEST_F(BuiltInFont, GivesAllDigitsOneAdvance) {
  for (unsigned digit = '1'; digit <= '9'; ++digit) EXPECT_EQ(List(digit).xMove, List('0').xMove) << char(digit);
}

TEST_F(BuiltInFont, DrawsNothingForASpaceButAdvances) {
  EXPECT_EQ(List(' ').width, 0);
  EXPECT_EQ(List(' ').height, 0);
  EXPECT_GT(List(' ').xMove, 0);
  EXPECT_TRUE(List(' ').imageGiven);
}

TEST_F(BuiltInFont, DrawsTheMissingGlyphBoxForEveryOtherCode) {
  const std::string drawn = std::string(kReadoutCharacters) + " ";
  for (unsigned code = 0; code < 256; ++code) {
    // The string leaves out the array's closing zero, so code 0 is not found and is checked as a
    // box. So is 0xA0, which is blank with the installed font.
    if (drawn.find(static_cast<char>(code)) != std::string::npos) continue;
    EXPECT_EQ(List(code), MissingGlyphBox()) << "code " << code;
  }
}

// The overlay's 256 lists from whatever fontconfig finds now; what standard error said.

// A font file damaged after fontconfig listed it, as behind a stale cache: fontconfig still
// names it, FreeType cannot use it.
struct Damage : TableCase {
  // Changes the file's bytes in place; the test writes them back afterwards.
  void (*apply)(std::string& bytes);
};

void CutShort(std::string& bytes) { bytes.resize(bytes.size() / 2); }

// The face opens and takes its size, but no outline can be read.
void OverwriteGlyphOutlines(std::string& bytes) {
  // Reads a 32-bit big-endian number, the byte order of TrueType files.
  auto at = [&](size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
  };
  // The table count is a 16-bit big-endian number at offset 4: bytes 0x00 0x13 mean 19 tables.
  const size_t tables = static_cast<unsigned char>(bytes.at(4)) << 8 | static_cast<unsigned char>(bytes.at(5));
  // The directory follows a 12-byte header in 16-byte records: tag, checksum, offset at +8, length
  // at +12. With 19 tables the loop ends at 12 + 304 = 316. The glyf data is replaced by as many
  // 0xFF bytes, so the file keeps its size and the other tables their places.
  for (size_t entry = 12; entry < 12 + 16 * tables; entry += 16)
    if (bytes.compare(entry, 4, "glyf") == 0) bytes.replace(at(entry + 8), at(entry + 12), at(entry + 12), '\xFF');
}

class DamagedFontFile : public testing::TestWithParam<Damage> {
 protected:
  // Works on a copy in a new directory, so the installed font is never touched. The copy starts
  // out whole, because the test needs fontconfig to list it before the damage.
  void SetUp() override {
    ASSERT_TRUE(reference_.Loaded()) << "DejaVu Sans (fonts-dejavu-core) is not installed";
    std::ifstream original(reference_.File(), std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(original), {});
    ASSERT_FALSE(bytes_.empty());
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char directory[] = "/tmp/quendrel-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    directory_ = directory;
    path_ = directory_ + "/DejaVuSans.ttf";
    Write(bytes_);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp stopped early, and then there may be no directory
    // to remove.
    if (directory_.empty()) return;
    // The file goes first, since rmdir removes only an empty directory.
    std::remove(path_.c_str());
    rmdir(directory_.c_str());
  }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next step reads it. Truncating keeps no old tail behind shorter content.
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes; }

  const ReferenceFace reference_;
  std::string bytes_, directory_, path_;
};

TEST_P(DamagedFontFile, GivesWayToTheBuiltInFontAndIsNamedOnStandardError) {
  BuiltLists builtIn;
  {
    const NoFontInstalled noFont;
    // Built with no font at all, these glyphs are what the damaged file must lead to as well.
    builtIn = BuildOverlayLists();
  }
  ASSERT_TRUE(builtIn.built);

  const OnlyFontFiles onlyThisFile({path_});
  // The order matters: the file must be listed while it is still whole, and only then be damaged,
  // or fontconfig might not offer it at all.
  ASSERT_TRUE(onlyThisFile.Listed());
  GetParam().apply(bytes_);
  Write(bytes_);

  const HFONT font = RequestOverlayFont();
  const std::optional<GlyphBitmaps> bitmaps = x11RenderGlyphBitmaps(*font, 0, 256);
  DeleteObject(font);
  ASSERT_TRUE(bitmaps.has_value());
  EXPECT_TRUE(bitmaps->builtin);
  EXPECT_EQ(bitmaps->unreadableFile, path_);

  const BuiltLists lists = BuildOverlayLists();
  EXPECT_TRUE(lists.built);
  EXPECT_EQ(lists.glyphs, builtIn.glyphs);
  EXPECT_EQ(lists.standardError,
            "quendrel: the font file " + path_ + " cannot be read; text is drawn in the built-in bitmap font.\n");
}

INSTANTIATE_TEST_SUITE_P(FontBitmaps, DamagedFontFile,
                         testing::Values(Damage{"CutShort", CutShort},
                                         Damage{"GlyphOutlinesOverwritten", OverwriteGlyphOutlines}),
                         CaseName);

TEST(FontObjects, SelectObjectHandsBackTheFontSelectedBefore) {
  NativeWindow window{};
  const HDC dc = GetDC(&window);
  const HFONT first = RequestOverlayFont();
  const HFONT second = RequestOverlayFont();
  // Null here means that no font was selected before, not that the selection failed; the next line
  // shows that it took effect.
  EXPECT_EQ(SelectObject(dc, first), nullptr);
  EXPECT_EQ(SelectObject(dc, second), first);
  EXPECT_EQ(SelectObject(nullptr, first), nullptr);
  EXPECT_EQ(dc->font, second) << "a refused selection changes nothing";

  EXPECT_TRUE(DeleteObject(first));
  EXPECT_FALSE(DeleteObject(first)) << "already deleted";
  EXPECT_EQ(SelectObject(dc, first), nullptr) << "a deleted font cannot be selected";
  EXPECT_EQ(dc->font, second);
  ReleaseDC(&window, dc);
  EXPECT_TRUE(DeleteObject(second)) << "releasing the context does not free a live font";
}

// The overlay deletes its font while it is selected and never takes it out again. Freeing it
// too early or never shows under the sanitizers.
TEST(FontObjects, AFontDeletedWhileSelectedLivesUntilItsLastContextLetsGo) {
  RecordingGL recorder;
  NativeWindow window{};
  const HDC first = GetDC(&window);
  const HDC second = GetDC(&window);
  const HFONT font = RequestOverlayFont();
  SelectObject(first, font);
  SelectObject(second, font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));

  // Two contexts hold the deleted font; after this release the second one still does, so the build
  // below must find it usable. The last release ends its life.
  ReleaseDC(&window, first);
  EXPECT_TRUE(standInUseFontBitmaps(second, 'x', 1, 1)) << "still selected in the second context";
  ReleaseDC(&window, second);
}

TEST(FontObjects, SelectingOverADeletedFontFreesIt) {
  NativeWindow window{};
  const HDC dc = GetDC(&window);
  const HFONT deleted = RequestOverlayFont();
  const HFONT next = RequestOverlayFont();
  SelectObject(dc, deleted);
  EXPECT_TRUE(DeleteObject(deleted));
  // Null instead of the old handle keeps the caller from selecting or deleting a font that no
  // longer exists.
  EXPECT_EQ(SelectObject(dc, next), nullptr) << "the deleted font is gone, not handed back";
  ReleaseDC(&window, dc);
  EXPECT_TRUE(DeleteObject(next));
}

}  // namespace
