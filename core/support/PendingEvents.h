#pragma once

#include <chrono>

// Runs the current thread's event loop until nothing is left to do at once, deferred
// deletions included, or until `limit` has passed. Timers that are not due yet wait.
//
// Coroutines that outlive their owner end through queued events (a ChatSession's loops do).
// Code about to leave the event loop for good, such as a program at its exit or a test
// between its cases, calls this after destroying the owner, or their frames stay behind.
void runPendingEvents(std::chrono::milliseconds limit = std::chrono::seconds(1));
