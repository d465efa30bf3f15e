#pragma once
// Small encoded images for tests: PNG and JPEG bytes of a given size with a simple pattern, so that
// decoding code meets real files.
#include <string>

namespace engine::testing {

// A width x height RGBA PNG; pixel (x, y) is (x * 16, y * 16, 128, 255).
std::string EncodePng(int width, int height);
// A width x height RGB JPEG of the same pattern without alpha.
std::string EncodeJpeg(int width, int height, int quality = 90);
// A small PNG or JPEG whose header names width x height (a picture that huge would not fit a test):
// what a hostile file looks like before it is decoded.
std::string PngClaiming(int width, int height);
std::string JpegClaiming(int width, int height);

} // namespace engine::testing
