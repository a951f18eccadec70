// ShapeRenderer, SpriteRenderer: entering and leaving the render lists.
#include "engine/visual/ShapeRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/visual/Flipbook.h"
#include "engine/visual/RenderList.h"
#include "engine/visual/Sprite.h"

namespace engine {

// The list keeps a bare pointer to this object, which the destructor must take out again.
ShapeRenderer::ShapeRenderer() {
    RenderList<ShapeRenderer>::Add(this);
}

// Written out because a copy has to enter the list itself. A new field must be added here too, or
// copies silently get its default; the light fields come with Renderer(o).
ShapeRenderer::ShapeRenderer(const ShapeRenderer& o)
    : Renderer(o),
      kind(o.kind),
      color(o.color),
      size(o.size),
      glyph(o.glyph),
      glyphColor(o.glyphColor),
      heightAboveGround(o.heightAboveGround),
      shadow(o.shadow),
      sortingOrder(o.sortingOrder),
      visible(o.visible) {
    RenderList<ShapeRenderer>::Add(this);
}

ShapeRenderer::~ShapeRenderer() {
    RenderList<ShapeRenderer>::Remove(this);
}

SpriteRenderer::SpriteRenderer() {
    RenderList<SpriteRenderer>::Add(this);
}

// The facing memory is left out on purpose of the list above: a copy starts with facingKnown
// false. The sprite and flipbook are shared with the source, not cloned.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : Renderer(o),
      sprite(o.sprite),
      color(o.color),
      size(o.size),
      unitsPerPixel(o.unitsPerPixel),
      groundPixels(o.groundPixels),
      heightAboveGround(o.heightAboveGround),
      shadowWidth(o.shadowWidth),
      flipX(o.flipX),
      turnWithForward(o.turnWithForward),
      alignWithForward(o.alignWithForward),
      artAngle(o.artAngle),
      flipbook(o.flipbook),
      animator(o.animator),
      sideFrom(o.sideFrom),
      sortingOrder(o.sortingOrder),
      visible(o.visible) {
    RenderList<SpriteRenderer>::Add(this);
}

// Without this the list would keep a pointer to freed memory.
SpriteRenderer::~SpriteRenderer() {
    RenderList<SpriteRenderer>::Remove(this);
}

}  // namespace engine
