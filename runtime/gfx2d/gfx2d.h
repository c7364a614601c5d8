// 2D graphics: sprite store and image decoders, drawing and blending, bitmap fonts, offscreen screens.
#pragma once
