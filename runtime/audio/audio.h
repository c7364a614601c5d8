// Audio: music playback and sound effects.
#pragma once
