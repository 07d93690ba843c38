// Standard input, output and error as the program finds them at start.
#pragma once

// Opens each of descriptors 0, 1 and 2 that the caller left closed on /dev/null. Otherwise
// the next thing opened takes it: with 2 closed, the X connection would, and everything
// written to standard error by us or by a library would land in the X stream.
//
// Standard error then never holds the program up, whatever is on its other end: a write to
// a pipe or terminal nobody reads (full, or stopped with Ctrl+S) fails at once and its text
// is lost, and a pipe whose reader has gone no longer raises SIGPIPE.
void posixOpenStandardStreams();
