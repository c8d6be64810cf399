// Fuzz target: TGA files through the image handler, at several sizes and load flags.
#include "tests/Technology/Code/Base/ImageHandler/ImageFuzzing.h"

// Under libFuzzer each run loads one way.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return ImageFuzzing::PickOneWayPerRun();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return ImageFuzzing::LoadEveryWay(data, size, ".tga");
}
