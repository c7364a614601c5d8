// Networking: socket slots, TCP and UDP, name resolution, HTTP download.
#pragma once
