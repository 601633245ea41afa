#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A named shader setting with named parameters. Graphics share a material
// until one needs its own: copy it (Material copy(*graphic.GetMaterial())) and
// set the copy, so the others keep theirs.
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : Name(std::move(name)) {}

    std::string Name;
    // The renderer's effect for this material; empty draws plainly.
    std::string Shader;

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetVector(const std::string& name, Vector4 value) { vectors_[name] = value; }
    void SetColor(const std::string& name, Color value) { vectors_[name] = {value.r, value.g, value.b, value.a}; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture) { textures_[name] = std::move(texture); }

    // A parameter never set reads 0, a zero vector or null.
    float GetFloat(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    bool HasVector(const std::string& name) const { return vectors_.count(name) > 0; }
    bool HasTexture(const std::string& name) const { return textures_.count(name) > 0; }

    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, Vector4>& Vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture2D>>& Textures() const { return textures_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
