// The game's HSL tint of a texture.
// uparams: hue / 60 (0 .. 6), saturation and lightness (-1 .. 1), alpha mode.
uniform vec4 uparams;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

vec3 rgbToHsl(vec3 c) {
    float high = max(max(c.r, c.g), c.b);
    float low = min(min(c.r, c.g), c.b);
    float l = (high + low) / 2.0;
    if (high == low) {
        return vec3(0.0, 0.0, l);
    }
    float d = high - low;
    float s = l > 0.5 ? d / (2.0 - high - low) : d / (high + low);
    float h;
    if (high == c.r) {
        h = (c.g - c.b) / d + (c.g < c.b ? 6.0 : 0.0);
    } else if (high == c.g) {
        h = (c.b - c.r) / d + 2.0;
    } else {
        h = (c.r - c.g) / d + 4.0;
    }
    return vec3(h, s, l);
}

float hueToRgb(float p, float q, float t) {
    t = mod(t, 6.0);
    if (t < 1.0) return p + (q - p) * t;
    if (t < 3.0) return q;
    if (t < 4.0) return p + (q - p) * (4.0 - t);
    return p;
}

vec3 hslToRgb(vec3 hsl) {
    if (hsl.y <= 0.0) {
        return vec3(hsl.z);
    }
    float q = hsl.z < 0.5 ? hsl.z * (1.0 + hsl.y) : hsl.z + hsl.y - hsl.z * hsl.y;
    float p = 2.0 * hsl.z - q;
    return vec3(hueToRgb(p, q, hsl.x + 2.0), hueToRgb(p, q, hsl.x), hueToRgb(p, q, hsl.x - 2.0));
}

vec4 tinted(vec4 texel) {
    vec3 straight = texel.a > 0.0 ? texel.rgb / texel.a : texel.rgb;
    vec3 hsl = rgbToHsl(straight);
    hsl.x = mod(hsl.x + uparams.x, 6.0);
    hsl.y = clamp(hsl.y * (1.0 + uparams.y), 0.0, 1.0);
    hsl.z = clamp(hsl.z + uparams.z * (uparams.z > 0.0 ? 1.0 - hsl.z : hsl.z), 0.0, 1.0);
    return vec4(hslToRgb(hsl) * texel.a, texel.a);
}

void main() {
    gl_FragColor = v_fragmentColor * tinted(texture2D(CC_Texture0, v_texCoord));
}
