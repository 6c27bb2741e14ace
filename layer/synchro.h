// Tells ThreadSanitizer about the one hand-over it cannot see: an event that
// a task posts to the window thread. Qt's event queue orders the post before
// the delivery with its own locks, which this Qt build hides from the
// sanitizer; without these marks every posted event would be reported as a
// race between its maker and its reader. Outside a ThreadSanitizer build
// both calls are empty.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define TUILERONDO_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TUILERONDO_TSAN 1
#endif
#endif

#ifdef TUILERONDO_TSAN
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace synchro {

// The token that every post releases and every delivery acquires.
inline char jeton;

// Called once the event is made, just before it is posted.
inline void AvantPoste() {
#ifdef TUILERONDO_TSAN
  __tsan_release(&jeton);
#endif
}

// Called first by every window-thread handler that can receive a posted
// event, before the event is read.
inline void ALaReception() {
#ifdef TUILERONDO_TSAN
  __tsan_acquire(&jeton);
#endif
}

}  // namespace synchro
