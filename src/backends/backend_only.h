#pragma once

// Every backend header includes this. The backends library defines the macro for whoever links
// it (the app and the tests); a subsystem or the engine reaches the platform through the seams in
// src/platform only, so including a backend there stops the build here.
#ifndef ORVANTA_BACKENDS_LINKED
#error \
    "A backend header is included by code that does not link the backends library; use the seams in src/platform."
#endif
