// libFuzzer target: any bytes as the settings file (the plain JSON store), as for the save.
#include "tests/fuzz/FuzzStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return tilefold_fuzz::InitStoreFuzzing("settings");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return tilefold_fuzz::LoadAndResave<engine::BuiltinPreferenceStore>("settings.json", data, size);
}
