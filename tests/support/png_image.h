// PNG files read into the tests' images, for the icon files the build draws.
#pragma once

#include <string>

#include "tests/support/x_tools.h"

// The picture with any transparency laid over black; 0 by 0 when the file cannot be read.
Image ReadPng(const std::string& path);
