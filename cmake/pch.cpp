// Carries the precompiled Qt headers that all other targets reuse.
