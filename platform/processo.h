#pragma once

namespace plataforma {

// Keeps what the process holds in memory, such as the password that came on its command line,
// out of core dumps and out of reach of debuggers of the same user: on Linux the process is
// marked non-dumpable. Elsewhere nothing changes. Never throws.
void protegerMemoriaDoProcesso() noexcept;

// Undoes what the parent may have left to the process that would keep it from seeing its
// children end: on POSIX, SIGCHLD ignored (the system would then reap them itself, exit codes and
// all) or blocked. To be called first thing in main, before any thread starts. Never throws.
void restaurarSinaisHerdados() noexcept;

// Whether the program has a display to show its windows on: on POSIX, an X display (DISPLAY), a
// Wayland one (WAYLAND_DISPLAY) or a toolkit platform chosen by QT_QPA_PLATFORM; always on
// Windows.
bool haTelaParaJanelas();

} // namespace plataforma
