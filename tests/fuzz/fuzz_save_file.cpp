// libFuzzer target: any bytes as the save file, read by the file-backed store. Whatever it
// holds, loading never fails hard; a file read as a good save saves again unchanged and loads
// the same.
#include "tests/fuzz/FuzzStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return tilefold_fuzz::InitStoreFuzzing("save");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return tilefold_fuzz::LoadAndResave<engine::FilePreferenceStore>("saveData.txt", data, size);
}
