// The program's input commands: keys, typed characters, mouse and joysticks.
#pragma once

#include "runtime/core/rt_string.h"

namespace qnb {

// 1 while the key (runtime key code, taken mod 256) is down. Every 129th query refreshes the
// keyboard, so a loop that never presents a frame still sees keys change.
int key_down(int code);
// Next typed character as one-character text, or empty text.
RtString inkey();
// Removes and returns the oldest typed character, 0 when none (the waiting commands use it).
int pop_typed();
// Hands a typed character to the queue (the message pump's character path).
void push_typed(int character);

// kind 0 x, 1 y, 2 accumulated wheel steps, 3 left, 4 right, 5 middle button; 0 otherwise.
int mouse_value(int kind);
// Position on the program's screen and the left and right buttons.
void mouse_state(int& x, int& y, int& left, int& right);
void mouse_state(double& x, double& y, double& left, double& right);

// Raw button byte (0x80 while down) of button n (0..31) of a joystick.
int joy_button(int index, int n);
// Axes divided by 32,767 and clamped to -1..1; x/y and rx/ry follow the display orientation.
double joy_x(int index);
double joy_y(int index);
double joy_z(int index);
double joy_rx(int index);
double joy_ry(int index);
double joy_rz(int index);
// Point-of-view hat: -1, 0 or 1 per direction, turned with the display.
int joy_pov_x(int index);
int joy_pov_y(int index);
// Joystick 0: x and y divided by 30,000, buttons 0 and 1 (raw bytes).
void joy_state(int& x, int& y, int& button1, int& button2);
void joy_state(double& x, double& y, double& button1, double& button2);

}  // namespace qnb
