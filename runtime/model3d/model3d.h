// 3D model file format.
#pragma once
