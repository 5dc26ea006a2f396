#pragma once
#include <cstddef>

// A PNG file kept in the program's read-only data.
struct EmbeddedPicture {
    const unsigned char* bytes;
    size_t size;
};

// The wait screen's pictures: the background for each orientation (1280 x
// 800 and 800 x 1280), the play button and its shine (452 x 544 each).
extern const EmbeddedPicture kWaitBackgroundLandscape;
extern const EmbeddedPicture kWaitBackgroundPortrait;
extern const EmbeddedPicture kWaitPlayButton;
extern const EmbeddedPicture kWaitShine;
