"""Particle-emitter property lists and their textures.

Each file is the usual emitter description (XML property list): emitter
type, counts and durations, speeds and angles in degrees with y up, sizes in
pixels, colours as 0..1 floats and the GL blend factors. The texture is named
by "textureFileName" (a picture beside the file) and embedded as well in
"textureImageData" (the PNG, gzip-compressed, base64).
"""

import base64
import gzip
import os
import plistlib

import artlib
from draw import circ, pth

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771

BASE = {
    "emitterType": 0, "duration": -1.0, "maxParticles": 50, "particleLifespan": 1.0,
    "particleLifespanVariance": 0.0, "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0, "finishParticleSize": 16.0,
    "finishParticleSizeVariance": 0.0, "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0,
    "rotationEndVariance": 0.0, "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
    "minRadiusVariance": 0.0, "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
}


def colour(prefix, r, g, b, a):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}


def texture(out, name, svg_body, size=32):
    path = os.path.join(out, name)
    artlib.save_svg(artlib.svg_doc(size, size, svg_body, view="0 0 32 32"), size, size, path)
    with open(path, "rb") as f:
        data = f.read()
    return base64.b64encode(gzip.compress(data, compresslevel=9, mtime=0)).decode("ascii")


def write(out, name, emitter):
    doc = dict(BASE)
    doc.update(emitter)
    with open(os.path.join(out, name), "wb") as f:
        plistlib.dump(doc, f, fmt=plistlib.FMT_XML, sort_keys=True)
    print("particle %-33s %d particles" % (name, doc["maxParticles"]), flush=True)


def build(out):
    glow = ('<radialGradient id="glow"><stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#ffffff" stop-opacity="0.6"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    sparkle = ("<defs>%s</defs>" % glow + circ(16, 16, 15, "url(#glow)", sw=0)
               + pth("M16 2 L18 14 L30 16 L18 18 L16 30 L14 18 L2 16 L14 14 Z", "#ffffff", sw=0))
    star = pth("M16 1.5 L20.2 11.2 L30.6 12 L22.6 18.8 L25.1 29 L16 23.5 L6.9 29 L9.4 18.8 L1.4 12 L11.8 11.2 Z",
               "#ffffff", sw=0)

    # The sky: slow sparkles drifting down from above the top edge (the
    # emitter stands above the window) and fading out in the upper sky.
    data = texture(out, "particle_sparkle.png", sparkle)
    sky = {"maxParticles": 70, "duration": -1.0, "particleLifespan": 11.0, "particleLifespanVariance": 3.0,
           "angle": 270.0, "angleVariance": 12.0, "speed": 34.0, "speedVariance": 12.0, "gravityy": -2.0,
           "sourcePositionVariancex": 560.0, "sourcePositionVariancey": 24.0,
           "startParticleSize": 16.0, "startParticleSizeVariance": 8.0, "finishParticleSize": 6.0,
           "finishParticleSizeVariance": 3.0, "rotationStart": 0.0, "rotationStartVariance": 180.0,
           "rotationEnd": 90.0, "rotationEndVariance": 90.0,
           "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
           "textureFileName": "particle_sparkle.png", "textureImageData": data}
    sky.update(colour("startColor", 1.0, 0.98, 0.85, 0.85))
    sky.update(colour("startColorVariance", 0.0, 0.02, 0.15, 0.15))
    sky.update(colour("finishColor", 1.0, 0.9, 0.6, 0.0))
    sky.update(colour("finishColorVariance", 0.0, 0.0, 0.0, 0.0))
    write(out, "SkyParticle.plist", sky)

    # The play button: one short burst of coloured stars that fall away. The
    # emission rate is maxParticles / particleLifespan, so 0.4 s of emission
    # gives about 45 stars.
    data = texture(out, "particle_star.png", star)
    burst = {"maxParticles": 90, "duration": 0.4, "particleLifespan": 0.8, "particleLifespanVariance": 0.25,
             "angle": 90.0, "angleVariance": 180.0, "speed": 300.0, "speedVariance": 90.0, "gravityy": -420.0,
             "sourcePositionVariancex": 30.0, "sourcePositionVariancey": 10.0,
             "startParticleSize": 30.0, "startParticleSizeVariance": 10.0, "finishParticleSize": 10.0,
             "finishParticleSizeVariance": 4.0, "rotationStart": 0.0, "rotationStartVariance": 180.0,
             "rotationEnd": 360.0, "rotationEndVariance": 180.0,
             "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
             "textureFileName": "particle_star.png", "textureImageData": data}
    burst.update(colour("startColor", 1.0, 0.75, 0.25, 1.0))
    burst.update(colour("startColorVariance", 0.0, 0.25, 0.75, 0.0))
    burst.update(colour("finishColor", 1.0, 0.4, 0.7, 0.0))
    burst.update(colour("finishColorVariance", 0.0, 0.3, 0.3, 0.0))
    write(out, "play_particle.plist", burst)
