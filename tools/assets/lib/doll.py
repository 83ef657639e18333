"""The loading screen's waving doll: body (511 x 789) and arm (147 x 178), drawn in code."""
import math

from PIL import Image, ImageChops

from art import Mask, blank, over, paint, rgba, vgrad, outline

SKIN = rgba("#FFDCC4")
HAIR = rgba("#8A4B2E")
HAIR_DARK = rgba("#6E3822")
COAT_TOP, COAT_BOTTOM = "#FF86BE", "#F05A9D"
HAT = rgba("#9B6BFF")
HAT_DARK = rgba("#8152EE")
WHITE = rgba("#FFFFFF")
SCARF = rgba("#4FD1B0")
SCARF_DARK = rgba("#36B596")
BOOT = rgba("#B03C78")
TIGHTS = rgba("#FFE6F0")
INK = rgba("#4A2247")
LINE = (90, 35, 80, 255)


def _layer(w, h, draw, colour):
    m = Mask(w, h)
    draw(m)
    return paint(m.result(), colour)


def body():
    W, H = 511, 789
    img = blank(W, H)
    coat = vgrad(W, H, [(0, COAT_TOP), (1, COAT_BOTTOM)])

    # long hair behind everything above the coat
    img = over(img, _layer(W, H, lambda m: m.ellipse(255, 300, 200, 190), HAIR))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(88, 400, 55, 75), m.ellipse(422, 400, 55, 75)), HAIR))
    # legs and boots
    img = over(img, _layer(W, H, lambda m: (m.rrect(188, 640, 234, 760, 20), m.rrect(278, 640, 324, 760, 20)), TIGHTS))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(205, 758, 48, 30), m.ellipse(307, 758, 48, 30),
                                             m.rrect(180, 712, 236, 760, 18), m.rrect(276, 712, 332, 760, 18)), BOOT))
    # right arm hanging (viewer's right), behind the coat's edge
    arm = lambda m: m.line([(410, 470), (452, 590)], 52)
    img = over(img, _layer(W, H, arm, rgba(COAT_BOTTOM)))
    img = over(img, _layer(W, H, lambda m: m.ellipse(458, 610, 34), rgba("#FFFFFF")))
    img = over(img, _layer(W, H, lambda m: m.ellipse(460, 622, 30, 28), SCARF))
    # coat: an A-line with rounded shoulders
    coat_shape = lambda m: (m.poly([(135, 420), (376, 420), (440, 690), (72, 690)]),
                            m.ellipse(255, 430, 125, 40), m.rrect(72, 650, 440, 700, 30))
    img = over(img, paint(_mask(W, H, coat_shape), coat))
    # fluffy hem and cuffs
    hem = lambda m: [m.ellipse(x, 692, 26) for x in range(90, 430, 34)]
    img = over(img, _layer(W, H, hem, WHITE))
    # buttons
    img = over(img, _layer(W, H, lambda m: [m.ellipse(255, y, 13) for y in (500, 560, 620)], rgba("#FFD45C")))
    # left shoulder puff that hides the waving arm's root
    img = over(img, paint(_mask(W, H, lambda m: m.ellipse(96, 478, 56, 60)), coat))
    img = over(img, paint(_mask(W, H, lambda m: m.ellipse(415, 478, 54, 58)), coat))
    # scarf
    img = over(img, _layer(W, H, lambda m: (m.rrect(165, 392, 345, 440, 24), m.rrect(300, 420, 346, 540, 20)), SCARF))
    img = over(img, _layer(W, H, lambda m: [m.rrect(300, y, 346, y + 8, 4) for y in (470, 500)], SCARF_DARK))
    # head
    img = over(img, _layer(W, H, lambda m: m.ellipse(255, 245, 165, 158), SKIN))
    # fringe
    fringe = lambda m: [m.ellipse(x, 178, 52, 40) for x in (150, 215, 290, 360)]
    fm = _mask(W, H, fringe)
    face = _mask(W, H, lambda m: m.ellipse(255, 245, 168, 160))
    img = over(img, paint(ImageChops.multiply(fm, face), HAIR))
    # hat with a fluffy band and pompom
    dome = ImageChops.multiply(_mask(W, H, lambda m: m.ellipse(255, 172, 168, 128)),
                               _mask(W, H, lambda m: m.rrect(0, 0, W, 172, 0)))
    img = over(img, paint(dome, HAT))
    stripes = _mask(W, H, lambda m: [m.rrect(x, 40, x + 22, 160, 11) for x in (150, 210, 270, 330)])
    img = over(img, paint(ImageChops.multiply(stripes, dome), HAT_DARK))
    img = over(img, _layer(W, H, lambda m: m.rrect(84, 140, 428, 196, 28), WHITE))
    img = over(img, _layer(W, H, lambda m: m.ellipse(255, 42, 42), WHITE))
    # face: eyes, highlights, cheeks, smile
    img = over(img, _layer(W, H, lambda m: (m.ellipse(192, 262, 23, 30), m.ellipse(318, 262, 23, 30)), INK))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(200, 250, 9), m.ellipse(326, 250, 9),
                                             m.ellipse(186, 274, 4), m.ellipse(312, 274, 4)), WHITE))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(160, 312, 30, 19), m.ellipse(350, 312, 30, 19)),
                           (255, 120, 150, 120)))
    mouth = lambda m: m.poly([(222, 318), (288, 318)] + [(255 + 33 * math.cos(math.radians(a)),
                                                           318 + 30 * math.sin(math.radians(a))) for a in range(0, 181, 10)])
    img = over(img, _layer(W, H, mouth, rgba("#C23B62")))
    img = over(img, _layer(W, H, lambda m: m.ellipse(255, 338, 16, 9), rgba("#FF8FA8")))
    return outline(img, 4, LINE)


def arm():
    W, H = 147, 178
    img = blank(W, H)
    # sleeve from the shoulder (141, 167) up and left to the mitten
    img = over(img, _layer(W, H, lambda m: m.line([(132, 160), (52, 62)], 46), rgba(COAT_TOP)))
    img = over(img, _layer(W, H, lambda m: m.ellipse(47, 56, 30), WHITE))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(36, 40, 30, 28), m.ellipse(62, 30, 11, 16)), SCARF))
    return outline(img, 4, LINE)


def _mask(w, h, draw):
    m = Mask(w, h)
    draw(m)
    return m.result()
