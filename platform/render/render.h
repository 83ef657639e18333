// The renderer module: include this one header.
//
//   texture.h        Texture (shared RGBA8 GPU image, row 0 at the bottom), PixelBuffer, PNG files
//   sprite.h         Sprite (rect, pivot, pixels per unit, 9-slice border, trim), Atlas
//   material.h       Shader (GLSL ES 3.00 passes, registered by name), Material (named properties), BlendMode
//   render_target.h  RenderTarget (offscreen colour + stencil, temporary pool, read-back)
//   draw_list.h      Vertex, DrawState, DrawList, and the Renderer that draws them in order
//
// Everything runs on the main thread. The backend (platform/backend) owns the GL context and
// attaches the Renderer to it; textures, sprites and materials can be made before that.
#pragma once
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
