// SkillEditorValues: the visitor through which content sets a skill's editor values, by field name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace legion {

// A skill hands each of its editor fields to the visitor under the field's own name
// (HeroSkill::EditorValues; a class adds its own fields after the base's). The visitor fills the
// slots it has a value for and leaves the others as they are, so a class's defaults stand where the
// content says nothing. Content implements it when it builds a unit template; the template is then
// copied into squads, effect objects and points included.
class SkillEditorValues {
  public:
    virtual ~SkillEditorValues() = default;
    virtual void Template(std::string_view field, const engine::Prefab*& slot) = 0;
    virtual void Sound(std::string_view field, engine::AudioClipPtr& slot) = 0;
    virtual void Sounds(std::string_view field, std::vector<engine::AudioClipPtr>& slot) = 0;
    virtual void Number(std::string_view field, float& slot) = 0;
    virtual void Number(std::string_view field, int& slot) = 0;
    // A name kept as text (a unit kind's key).
    virtual void Text(std::string_view field, std::string& slot) = 0;
    // A point under the body (a hand, a weapon tip): content makes a child object at a local offset.
    virtual void Point(std::string_view field, engine::Ref<engine::Transform>& slot) = 0;
    // Effect objects under the body, made from templates, inactive and at `startScale`.
    virtual void Effects(std::string_view field, std::vector<engine::Ref<engine::GameObject>>& slot,
                         float startScale) = 0;
};

}  // namespace legion
