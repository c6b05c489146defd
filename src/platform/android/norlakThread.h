// Thin wrappers over the POSIX mutex, returning the POSIX result.
#pragma once

#include <pthread.h>

typedef pthread_mutex_t NRK_MUTEX_TYPE;

inline int nrkMutexInit(NRK_MUTEX_TYPE* mutex) { return pthread_mutex_init(mutex, nullptr); }
inline int nrkMutexLock(NRK_MUTEX_TYPE* mutex) { return pthread_mutex_lock(mutex); }
inline int nrkMutexUnlock(NRK_MUTEX_TYPE* mutex) { return pthread_mutex_unlock(mutex); }
inline int nrkMutexDeInit(NRK_MUTEX_TYPE* mutex) { return pthread_mutex_destroy(mutex); }
