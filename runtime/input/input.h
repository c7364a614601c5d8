// Input: keyboard, typed characters, mouse and joysticks.
#pragma once
