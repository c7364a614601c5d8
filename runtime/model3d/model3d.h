// 3D engine: the engine's own model file format.
#pragma once

#include "runtime/model3d/model_file.h"    // read_model_file, write_model_file, Model
#include "runtime/model3d/normal_table.h"  // kModelNormals, nearest_normal_index
