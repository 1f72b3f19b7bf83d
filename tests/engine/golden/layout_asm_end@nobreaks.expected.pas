unit AsmEnd;

interface

  function ReturnAddress: Pointer;

implementation

  function ReturnAddress: Pointer;
  asm
  mov eax,[ebp+4]
  end;

  procedure Block;
  begin
    if A then
      asm
        nop
      end;
    X := 1;
  end;

end.
