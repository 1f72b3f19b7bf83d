unit RegionsAsmBodyInLaterBranch;

interface

procedure Fill(Dest: Pointer; Count: NativeInt);

procedure Move16(Src, Dest: Pointer);

implementation

procedure Fill(Dest: Pointer; Count: NativeInt);
{$IFDEF WIN64ABI}
var
  b: TBlock;
asm
        movups  xmm0, dqword ptr [b]
{$else}  {$ifdef FPC}nostackframe; assembler; asm {$else} asm .noframe {$endif}
        mov     r8, rdx
        mov     rcx, rdi
{$endif WIN64ABI}
        xor     eax, eax
        ret
end;

procedure Move16(Src, Dest: Pointer);
{$IFDEF WIN64ABI}
asm
        movups  xmm0, [rcx]
{$else} {$ifdef FPC}nostackframe; assembler; asm {$else} asm .noframe {$endif}
        movups  xmm0, [rdi]
          movups  [rsi], xmm0
{$endif WIN64ABI}
        movups  [rdx], xmm0
end;

procedure After;
begin
  Fill(nil, 0);
end;

end.
