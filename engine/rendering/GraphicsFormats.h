#pragma once
// The names of the graphics formats, in the order the engine lists them.
#include "engine/rendering/Texture.h"
#include "runtime/Enum.h"

RT_ENUM_NAMES(engine::GraphicsFormat, {engine::GraphicsFormat::None, "None"},
              {engine::GraphicsFormat::R8_UNorm, "R8_UNorm"}, {engine::GraphicsFormat::R8G8B8_UNorm, "R8G8B8_UNorm"},
              {engine::GraphicsFormat::R8G8B8A8_UNorm, "R8G8B8A8_UNorm"},
              {engine::GraphicsFormat::R8G8B8_SRGB, "R8G8B8_SRGB"},
              {engine::GraphicsFormat::R8G8B8A8_SRGB, "R8G8B8A8_SRGB"},
              {engine::GraphicsFormat::R8G8B8_SNorm, "R8G8B8_SNorm"},
              {engine::GraphicsFormat::R8G8B8A8_SNorm, "R8G8B8A8_SNorm"},
              {engine::GraphicsFormat::R8G8B8_UInt, "R8G8B8_UInt"},
              {engine::GraphicsFormat::R8G8B8A8_UInt, "R8G8B8A8_UInt"},
              {engine::GraphicsFormat::R8G8B8_SInt, "R8G8B8_SInt"},
              {engine::GraphicsFormat::R8G8B8A8_SInt, "R8G8B8A8_SInt"},
              {engine::GraphicsFormat::B5G6R5_UNormPack16, "B5G6R5_UNormPack16"})

namespace engine {
// Whether pixels of the format carry an alpha channel.
bool HasAlpha(GraphicsFormat format);
} // namespace engine
