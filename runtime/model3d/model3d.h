// 3D engine: the engine's own model file format. Layer 4: uses core and files.
#pragma once

#include "runtime/model3d/model_file.h"    // read_model_file, write_model_file, Model
#include "runtime/model3d/normal_table.h"  // kModelNormals, nearest_normal_index
