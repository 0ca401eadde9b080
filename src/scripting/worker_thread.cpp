/*
 * Runs one function on a pthread with a stack of kStackBytes, and joins it when the object is
 * destroyed.
 */
#include "scripting/worker_thread.hpp"

namespace quorvantel::scripting {

WorkerThread::~WorkerThread() {
  if (started_) pthread_join(thread_, nullptr);
}

void* WorkerThread::Enter(void* task) {
  const Task& given = *static_cast<const Task*>(task);
  given.run(given.context);
  return nullptr;
}

bool WorkerThread::Start(void (*run)(void*), void* context) {
  // The thread reads task_ through a pointer, so it is filled before pthread_create; the join in
  // the destructor keeps it alive until the thread ends.
  task_ = {run, context};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const bool started = pthread_attr_setstacksize(&attributes, kStackBytes) == 0 &&
                       pthread_create(&thread_, &attributes, &WorkerThread::Enter, &task_) == 0;
  pthread_attr_destroy(&attributes);
  started_ = started;
  return started;
}

}  // namespace quorvantel::scripting
