// Waits of a test in its own thread's Qt event loop: until a state holds, or
// for a time. A loaded machine only makes a wait longer; the bound is there
// so that a fault fails the test instead of hanging it.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>

// Handles the thread's Qt events until etat holds, up to ms; true once it
// holds.
template <class P>
bool AttendQt(P etat, int ms = 120000) {
  QElapsedTimer t;
  t.start();
  while (!etat() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return etat();
}

// Handles the thread's Qt events for ms: what must not happen meanwhile.
inline void PendantQt(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
