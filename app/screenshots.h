// Screenshots on request, so a machine without a screen can still show what the disk does:
// with QNB_SCREENSHOT_DIR set, the disk saves the frame it is about to present every
// QNB_SCREENSHOT_SECONDS seconds (3 when unset) as "shot-0001.png", "shot-0002.png", ...
#pragma once

namespace qnb::disk {

// Called before each present; saves the screen when a screenshot is due.
void save_screenshot_when_due();

}  // namespace qnb::disk
