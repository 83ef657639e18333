// The renderer module: include this one header.
#pragma once
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
