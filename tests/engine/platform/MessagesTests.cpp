/*
 * Checks how text messages reach receivers registered under an object name and a method name.
 * Sending only queues a message; stepping the headless world hands it over at the start of the
 * next frame, ahead of the update hooks. A registration lives as long as the handle that Register
 * returns, so the tests hold handles in local variables. Receivers write into a shared list, and
 * its order after the steps shows who ran and when.
 */
#include "engine/platform/Messages.h"

#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Engine::Messages;

namespace {

class MessagesTest : public ::testing::Test {
protected:
    TestSupport::HeadlessWorld h;
    std::vector<std::string> received;
};

TEST_F(MessagesTest, ArriveAtTheNextFrameStartBeforeAnyUpdate) {
    auto receiver = Messages::Register("[Halvane]", "TrackingPopupCallback", [&](const std::string& text) {
        received.push_back(text + "@" + std::to_string(Engine::Time::frameCount()));
    });
    // Three steps bring the frame count to 3, so a message sent now must be stamped 4 by the
    // receiver.
    h.Step(3);
    Engine::SendMessage("[Halvane]", "TrackingPopupCallback", "authorized");
    EXPECT_TRUE(received.empty());
    // The hook writes to the same list as the receiver, so the order of the two entries proves
    // that delivery comes before Update.
    int updateHook = h.world.AddHook(Engine::FrameSlot::Update, [&] { received.push_back("update"); });
    h.Step(1);
    h.world.RemoveHook(updateHook);
    EXPECT_EQ(received, (std::vector<std::string>{"authorized@4", "update"}));
}

TEST_F(MessagesTest, EveryReceiverOfTheObjectAndMethodIsCalledInRegistrationOrder) {
    auto a = Messages::Register("[Halvane]", "GooleCMPCallback", [&](const std::string& t) { received.push_back("a:" + t); });
    auto other = Messages::Register("[Halvane]", "TrackingPopupCallback", [&](const std::string&) { received.push_back("x"); });
    auto elsewhere = Messages::Register("Player", "GooleCMPCallback", [&](const std::string&) { received.push_back("y"); });
    auto b = Messages::Register("[Halvane]", "GooleCMPCallback", [&](const std::string& t) { received.push_back("b:" + t); });
    Messages::Send("[Halvane]", "GooleCMPCallback", "Done");
    Messages::Send("[Halvane]", "GooleCMPCallback", "Again");
    h.Step(1);
    // Each message goes to both receivers before the next one starts. The entries "x" and "y" are
    // absent because the object and the method must both match.
    EXPECT_EQ(received, (std::vector<std::string>{"a:Done", "b:Done", "a:Again", "b:Again"}));
}

TEST_F(MessagesTest, AMessageWithoutAReceiverIsAWarning) {
    {
        // The handle dies at the inner closing brace and takes its registration with it, so the
        // send below finds nobody.
        auto gone = Messages::Register("[Halvane]", "GooleCMPCallback", [&](const std::string& t) { received.push_back(t); });
    }
    Messages::Send("[Halvane]", "GooleCMPCallback", "Done");
    h.Step(1);
    EXPECT_TRUE(received.empty());
    ASSERT_EQ(h.log->Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(h.log->Contains("SendMessage [Halvane].GooleCMPCallback has no receiver"));
}

TEST_F(MessagesTest, AThrowingReceiverIsLoggedAndTheNextOneStillRuns) {
    // The throwing receiver is registered first; if its exception ended the delivery, the second
    // one would never run.
    auto bad = Messages::Register("[Halvane]", "GooleCMPCallback", [](const std::string&) {
        throw std::runtime_error("receiver broke");
    });
    auto good = Messages::Register("[Halvane]", "GooleCMPCallback", [&](const std::string& t) { received.push_back(t); });
    Messages::Send("[Halvane]", "GooleCMPCallback", "Done");
    h.Step(1);
    EXPECT_EQ(received, (std::vector<std::string>{"Done"}));
    EXPECT_EQ(h.log->Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(h.log->Contains("receiver broke"));
}

TEST_F(MessagesTest, AMessageSentWhileDeliveringWaitsForTheNextFrame) {
    auto echo = Messages::Register("[Halvane]", "Ping", [&](const std::string& t) {
        received.push_back(t + "@" + std::to_string(Engine::Time::frameCount()));
        // The condition stops the receiver from answering itself for ever. If the reply joined the
        // delivery in progress, the list would read "2@1" instead of "2@2".
        if (t == "1") Messages::Send("[Halvane]", "Ping", "2");
    });
    Messages::Send("[Halvane]", "Ping", "1");
    h.Step(2);
    EXPECT_EQ(received, (std::vector<std::string>{"1@1", "2@2"}));
}

TEST_F(MessagesTest, AReceiverMovedOrResetUnregistersOnce) {
    auto first = Messages::Register("[Halvane]", "Ping", [&](const std::string& t) { received.push_back(t); });
    // The move hands the registration over, so the emptied handle must not remove it later.
    // Message "1" still arriving shows that it survived the move.
    Engine::MessageReceiver moved = std::move(first);
    EXPECT_FALSE(first.registered());
    EXPECT_TRUE(moved.registered());
    Messages::Send("[Halvane]", "Ping", "1");
    h.Step(1);
    moved.Reset();
    EXPECT_FALSE(moved.registered());
    Messages::Send("[Halvane]", "Ping", "2");
    h.Step(1);
    EXPECT_EQ(received, (std::vector<std::string>{"1"}));
}

// Uses no fixture, because that would create a world. Without one, Send only warns, while Register
// throws since there is nothing to register with.
TEST(MessagesWithoutWorld, SendingIsDroppedWithAWarning) {
    TestSupport::CapturedLog captured;
    Engine::World::SetCurrent(nullptr);
    Messages::Send("[Halvane]", "Ping", "1");
    EXPECT_EQ(captured.sink->Count(Engine::LogType::Warning), 1u);
    EXPECT_THROW((void)Messages::Register("[Halvane]", "Ping", [](const std::string&) {}), std::logic_error);
}

}  // namespace
