// The owner targets of the precompiled headers (cmake/LudoraxTargets.cmake) compile the
// headers only; this source gives them something to build.
