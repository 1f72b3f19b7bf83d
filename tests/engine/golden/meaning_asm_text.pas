unit MeaningAsmText;

interface

procedure StoreFrame;
function MinusOne: LongInt;
function LineEnd: string;

implementation

procedure StoreFrame; assembler; nostackframe;
asm
  str r12,[r13, #-52]
  vstr d0,[r11, #-112]
  mov   r0, #0
end;

function MinusOne: LongInt; assembler;
asm
        movl    $-1,%eax
        pushl   $_fini
        addl  $_GLOBAL_OFFSET_TABLE_,%ebx
end;

function LineEnd: string;
begin
result:=#13#10+#$41;
end;

end.
