// Core: values and the process's ground services. Dynamic strings, the last-error record,
// arrays, numbers and math, the log, the orderly end of the program and the timer.
// Layer 1 of the runtime: uses only the platform layer (os).
#pragma once

#include "runtime/core/blowfish.h"      // encrypt_text, decrypt_text
#include "runtime/core/data_pool.h"     // read_data_number, read_data_int, read_data_text
#include "runtime/core/isaac_random.h"  // random_below_or_equal, seed_random
#include "runtime/core/last_error.h"    // last_error_text, set_last_error, clear_last_error
#include "runtime/core/math.h"          // degree trigonometry, int_mod, float_mod, max_of, min_of
#include "runtime/core/rt_array.h"      // dim_array, redim_array, element_at, push_back, sort_array
#include "runtime/core/rt_string.h"     // RtString, number_to_text, comparisons
#include "runtime/core/text_ops.h"      // substring, trims, case, char codes, format_fixed
#include "runtime/core/text_search.h"   // find_text, find_text_reverse, replace_text
#include "runtime/core/url_coding.h"    // url_encode, url_decode, utf8_to_latin1
#include "runtime/core/diagnostics.h"   // write_log, debug_print, print_out, print_err, assert_value
#include "runtime/core/program_end.h"   // end_program: every way out of the program
#include "runtime/core/timer.h"         // read_timer_ms, sleep_ms, deadline sleeps, frame_interval_for_rate
