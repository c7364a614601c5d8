// Model files: the reader must reject anything whose counts run past the data; what it reads
// must survive being written and read again with the same shape.
#include <cstdlib>

#include "runtime/model3d/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnb::Model model;
    qnb::ModelReadResult result = qnb::decode_model(data, size, model);
    if (result != qnb::ModelReadResult::kRead) {
        if (model.frame_count() != 0) std::abort();  // failures leave the model empty
        return 0;
    }
    std::vector<uint8_t> bytes = qnb::encode_model(model);
    qnb::Model again;
    if (qnb::decode_model(bytes.data(), bytes.size(), again) != qnb::ModelReadResult::kRead) std::abort();
    if (again.frame_count() != model.frame_count()) std::abort();
    for (int32_t f = 0; f < model.frame_count(); ++f) {
        if (again.frames[size_t(f)].size() != model.frames[size_t(f)].size()) std::abort();
    }
    return 0;
}
