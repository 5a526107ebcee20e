// One copy of quillfen.exe per Windows session. Two copies would share the working
// folder, config.json and log.txt, and each would remove the other's files at start.
//
// The claim is a named mutex in the session's namespace (Local\), owned by the main
// thread from before anything else is done until the program ends. The kernel
// releases it with the process however that ends, so a crashed copy blocks nothing.
#pragma once

#include "common/owners.h"

namespace quillfen::shell {

struct OneCopyClaim {
  // Owned when this is the copy that runs. Not owned with another_runs false when
  // the mutex could not be made at all: the program then runs unguarded rather
  // than refuse the player.
  MutexOwnership ownership;
  bool another_runs = false;
};

OneCopyClaim claim_one_copy();

// For the copy that must not run: says that Quillfen is already running, in the
// language stored in config.json (English before one is chosen), on the console
// only, and returns the exit status 1. Reads config.json and writes no file.
int say_already_running();

}  // namespace quillfen::shell
