// Files and platform: file channels, name resolution, memory files, pack files, settings files, platform information.
#pragma once
