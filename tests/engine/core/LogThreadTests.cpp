/*
 * Checks that the logger copes with several threads logging at once and with hooks that block or
 * log themselves. The fixture resets the logger's shared state around each test and installs one
 * memory sink, so a test compares what reached the sink with what its own hook captured. Threads
 * are joined before either record is read.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

class LogThreads : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ResetForTests();
        // Sinks are cleared before the memory sink is added; the other way round it would be
        // dropped as well.
        Log::ClearSinks();
        sink = std::make_shared<MemorySink>();
        Log::AddSink(sink);
    }
    void TearDown() override { Log::ResetForTests(); }
    std::shared_ptr<MemorySink> sink;
};

TEST_F(LogThreads, AnEntryOnTheMainThreadReachesTheHooksWhileAWorkerIsInsideAHook) {
    const std::thread::id main = std::this_thread::get_id();
    std::promise<void> workerInHook;
    std::promise<void> mainLogged;
    std::shared_future<void> mainDone = mainLogged.get_future().share();
    std::mutex seenMutex;
    std::vector<std::string> seenOnMain;
    // The worker parks inside this hook until the main thread has logged. If the logger held a
    // lock while running hooks, the main thread's call would wait on the worker and the test would
    // hang instead of failing.
    Log::AddHook([&](const std::string& message, const std::string&, LogType) {
        if (std::this_thread::get_id() != main) {
            // A promise can be set only once, which holds because the worker logs a single entry.
            workerInHook.set_value();
            mainDone.wait();
            return;
        }
        std::lock_guard lock(seenMutex);
        seenOnMain.push_back(message);
    });

    std::thread worker([] { Log::Exception("Worker", "from the worker"); });
    workerInHook.get_future().wait();
    Log::Exception("Main", "from the main thread");
    mainLogged.set_value();
    worker.join();

    ASSERT_EQ(seenOnMain.size(), 1u);
    EXPECT_EQ(seenOnMain[0], "from the main thread");
    EXPECT_EQ(sink->Count(LogType::Exception), 2u);
}

TEST_F(LogThreads, EntriesFromManyThreadsAreAllWrittenWhole) {
    constexpr int Threads = 4;
    constexpr int PerThread = 2000;
    std::atomic<int> hooked{0};
    Log::AddHook([&](const std::string&, const std::string&, LogType) { hooked.fetch_add(1); });
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < PerThread; ++i) Log::Info("Worker", "entry " + std::to_string(t));
        });
    // The main thread changes the hook list meanwhile.
    for (int i = 0; i < 200; ++i) Log::RemoveHook(Log::AddHook([](const std::string&, const std::string&, LogType) {}));
    for (std::thread& w : workers) w.join();

    // 4 threads with 2000 entries each make 8000; a lost or doubled entry changes the count.
    ASSERT_EQ(sink->entries.size(), static_cast<size_t>(Threads * PerThread));
    EXPECT_EQ(hooked.load(), Threads * PerThread);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const LogEntry& e : sink->entries) EXPECT_EQ(e.message.rfind("entry ", 0), 0u) << e.message;
}

TEST_F(LogThreads, AHookThatLogsDoesNotSeeItsOwnEntry) {
    int calls = 0;
    Log::AddHook([&](const std::string&, const std::string&, LogType) {
        ++calls;
        // If this entry were passed back to the hook, the hook would call itself without end;
        // calls staying at 1 shows that it goes to the sink alone.
        Log::Error("Hook", "logged from inside the hook");
    });
    Log::Error("Test", "outer");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sink->Contains("logged from inside the hook"));
}

}  // namespace
