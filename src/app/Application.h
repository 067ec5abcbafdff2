#pragma once

// Runs the companion; returns the process exit code.
int runApplication(int argc, char *argv[]);
