// Networking: socket slots, TCP and UDP, name resolution, HTTP and HTTPS downloads. Layer 4:
// uses os, core and files; the system's sockets only through socket_sys.h.
#pragma once

#include "runtime/net/host_resolution.h"  // resolve_ipv4, ipv4_to_text, local_ipv4_list
#include "runtime/net/http_download.h"    // http_get_to_file, http_get_to_text
#include "runtime/net/https_download.h"   // https_get_to_file, https_get_to_text
#include "runtime/net/socket_errors.h"    // socket_last_error, net_error_text
#include "runtime/net/socket_io.h"        // socket_send, socket_receive, socket_set_blocking
#include "runtime/net/socket_table.h"     // net_startup, net_cleanup, socket_close, peer address
#include "runtime/net/tcp_sockets.h"      // tcp_open_listener, tcp_accept_peer, tcp_connect_to
#include "runtime/net/udp_sockets.h"      // udp_open_port, udp_send_to
