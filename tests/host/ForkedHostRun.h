#pragma once

#include "platform/base/DelayedDispatch.h"
#include "platform/base/ThreadPool.h"
#include "platform/net/HttpClient.h"

#include <chrono>

#include <sys/types.h>
#include <unistd.h>

namespace zqtest {

// fork() for a host run in the child. A host's finish joins the worker
// threads of the pool, the delayed dispatch and the HTTP client, which the
// child would have copied without their threads: they are ended before the
// fork. The pool and the delayed dispatch make threads afresh when work
// comes; the HTTP client starts afresh in the parent only: a thread made in
// the child before its host blocks the stop signals would take them, and
// the child's runs make no requests.
inline pid_t forkForHostRun() {
    net::HttpClient::shared().shutDown();
    base::DelayedDispatch::shared().finish();
    (void)base::ThreadPool::shared().finish(std::chrono::seconds(30));
    const pid_t pid = ::fork();
    base::ThreadPool::shared().resetForTesting();
    base::DelayedDispatch::shared().resetForTesting();
    if (pid != 0)
        net::HttpClient::shared().resetForTesting();
    return pid;
}

} // namespace zqtest
