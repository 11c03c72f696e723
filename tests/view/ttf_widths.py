"""Advance widths of a TrueType font, read from its cmap and hmtx tables."""
import struct,sys
def widths(path, chars):
    """Units per em, ascent, descent and each character's advance."""
    d=open(path,'rb').read()
    n=struct.unpack('>H',d[4:6])[0]
    t={}
    for i in range(n):
        tag,cs,off,ln=struct.unpack('>4sIII',d[12+16*i:28+16*i]); t[tag.decode()]=(off,ln)
    upem=struct.unpack('>H',d[t['head'][0]+18:t['head'][0]+20])[0]
    hh=t['hhea'][0]; asc,desc=struct.unpack('>hh',d[hh+4:hh+8]); nhm=struct.unpack('>H',d[hh+34:hh+36])[0]
    hm=t['hmtx'][0]; adv=[struct.unpack('>H',d[hm+4*i:hm+4*i+2])[0] for i in range(nhm)]
    co=t['cmap'][0]; nt=struct.unpack('>H',d[co+2:co+4])[0]; sub=None
    for i in range(nt):
        pid,eid,off=struct.unpack('>HHI',d[co+4+8*i:co+12+8*i])
        if pid==3 and eid==1: sub=co+off
    segx2=struct.unpack('>H',d[sub+6:sub+8])[0]; seg=segx2//2
    ends=struct.unpack('>%dH'%seg,d[sub+14:sub+14+segx2]); st=sub+16+segx2
    starts=struct.unpack('>%dH'%seg,d[st:st+segx2]); dl=struct.unpack('>%dh'%seg,d[st+segx2:st+2*segx2]); ro=st+2*segx2
    ros=struct.unpack('>%dH'%seg,d[ro:ro+segx2])
    def gid(c):
        for k in range(seg):
            if starts[k]<=c<=ends[k]:
                if ros[k]==0: return (c+dl[k])&0xffff
                a=ro+2*k+ros[k]+2*(c-starts[k]); g=struct.unpack('>H',d[a:a+2])[0]
                return (g+dl[k])&0xffff if g else 0
        return 0
    out={}
    for c in chars:
        g=gid(ord(c)); out[c]=adv[min(g,nhm-1)] if g else None
    return upem,asc,desc,out
