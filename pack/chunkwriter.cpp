/*
 * Passes chunks from the caller's thread to a writing loop through a short queue under one mutex.
 * hand() copies a chunk in and starts the thread when a second one waits; finish() marks the end,
 * then joins the thread or, with none started, runs the loop itself. The first write error ends
 * the loop and makes hand() refuse more.
 */
#include "chunkwriter.h"

#include <cstring>

namespace {

constexpr std::size_t Queued = 2;

} // namespace

ChunkWriter::ChunkWriter(SafeFileWriter &file)
    : m_file(file)
{ }

ChunkWriter::~ChunkWriter()
{
    // A std::thread destroyed while joinable ends the program. After an earlier finish() this runs
    // the loop inline, which returns at once.
    finish();
}

bool ChunkWriter::hand(QByteArrayView chunk)
{
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_queue.size() < Queued || m_error; });
    if (m_error)
        return false;
    QByteArray buffer;
    if (!m_spare.empty()) {
        buffer = std::move(m_spare.back());
        m_spare.pop_back();
    }
    buffer.resize(chunk.size()); // keeps the room of a buffer used before
    std::memcpy(buffer.data(), chunk.data(), chunk.size());
    m_queue.push_back(std::move(buffer));
    // A pack of one chunk is written without a thread, at finish().
    if (!m_thread.joinable() && m_queue.size() > 1)
        m_thread = std::thread([this] { run(); });
    m_ready.notify_one();
    return true;
}

PackError ChunkWriter::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_ready.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    else
        run();
    return m_error;
}

void ChunkWriter::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_error) {
        m_ready.wait(lock, [this] { return !m_queue.empty() || m_done; });
        if (m_queue.empty())
            return;
        QByteArray chunk = std::move(m_queue.front());
        m_queue.pop_front();
        // Unlocked during the write, so hand() can queue another chunk meanwhile.
        lock.unlock();
        m_detected.append(chunk);
        PackError error = m_file.write(chunk);
        lock.lock();
        m_error = std::move(error);
        m_spare.push_back(std::move(chunk));
        m_room.notify_one();
    }
}
