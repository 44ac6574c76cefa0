#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/pipeline/RenderTargetIdentifier.h"

namespace engine {
class Material;
}

namespace engine::render {

// A recorded list of render commands, run by ScriptableRenderContext::ExecuteCommandBuffer.
class CommandBuffer {
public:
    struct Command {
        enum class Kind { SetGlobalTexture, Blit };
        Kind kind = Kind::Blit;
        std::string name;  // the global texture's name
        RenderTargetIdentifier source;
        RenderTargetIdentifier destination;
        std::shared_ptr<const Material> material;  // null: a plain copy
        int32_t pass = -1;                         // shader pass; -1: all
    };

    explicit CommandBuffer(std::string name = "") : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    void SetGlobalTexture(const std::string& name, const RenderTargetIdentifier& target);
    // Draws source onto destination through the material's pass.
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
              std::shared_ptr<const Material> material = nullptr, int32_t pass = -1);
    void Clear() { m_commands.clear(); }
    const std::vector<Command>& commands() const { return m_commands; }

private:
    std::string m_name;
    std::vector<Command> m_commands;
};

// Reused command buffers: Get hands out an empty one with that name, Release takes it back.
class CommandBufferPool {
public:
    static std::shared_ptr<CommandBuffer> Get(const std::string& name = "");
    // Null is ignored.
    static void Release(const std::shared_ptr<CommandBuffer>& buffer);
};

}  // namespace engine::render
