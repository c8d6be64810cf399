// The input devices fed by the window's message queue, for programs that run one.
#pragma once

namespace Platform::DInput8 {

// From now on every SDL event that the message queue takes reaches HandleEvent first, on the
// main thread, as the queue reads it. Undone by StopFeedingFromMessageQueue.
void FeedFromMessageQueue();
void StopFeedingFromMessageQueue();

} // namespace Platform::DInput8
