/*
 * Records render work as plain entries in call order and keeps a process-wide stack of released
 * buffers for reuse. Recording draws nothing; the entries take effect when a context walks them. A
 * buffer taken from the pool goes back through Release, which empties it for the next Get.
 */
#include "engine/render/pipeline/CommandBuffer.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine::render {

namespace {

std::vector<std::shared_ptr<CommandBuffer>>& Pool() {
    static std::vector<std::shared_ptr<CommandBuffer>> pool;
    return pool;
}

}  // namespace

void CommandBuffer::SetGlobalTexture(const std::string& name, const RenderTargetIdentifier& target) {
    Command c;
    c.kind = Command::Kind::SetGlobalTexture;
    c.name = name;
    // The target to publish travels in destination; source keeps its default kind, None.
    c.destination = target;
    m_commands.push_back(std::move(c));
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                         std::shared_ptr<const Material> material, int32_t pass) {
    Command c;
    c.kind = Command::Kind::Blit;
    c.source = source;
    c.destination = destination;
    c.material = std::move(material);
    c.pass = pass;
    m_commands.push_back(std::move(c));
}

std::shared_ptr<CommandBuffer> CommandBufferPool::Get(const std::string& name) {
    auto& pool = Pool();
    std::shared_ptr<CommandBuffer> buffer;
    if (pool.empty()) {
        buffer = std::make_shared<CommandBuffer>(name);
    } else {
        buffer = std::move(pool.back());
        // Drops the slot the move just emptied, so the pool holds no reference to a buffer in use.
        pool.pop_back();
        buffer->SetName(name);
    }
    return buffer;
}

void CommandBufferPool::Release(const std::shared_ptr<CommandBuffer>& buffer) {
    if (!buffer) return;
    auto& pool = Pool();
    // A buffer released twice would otherwise be listed twice and handed to two users at once.
    if (std::find(pool.begin(), pool.end(), buffer) != pool.end()) return;
    buffer->Clear();
    pool.push_back(buffer);
}

namespace detail {
void CommandBufferPoolReset() { Pool().clear(); }
}  // namespace detail

}  // namespace engine::render
