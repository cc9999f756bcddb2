#pragma once

// How the turned outline's coordinates become integers: Up is the classic
// ceil; Nearest rounds the same double to the nearest integer, ties upward.
enum class ERounding {
    Up,
    Nearest,
};
