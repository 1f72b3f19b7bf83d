unit MeaningAsm;

interface

function Add(A, B: Integer): Integer;

implementation

function Add(A, B: Integer): Integer; assembler;
asm
  add eax, edx   //sum in eax
  jne @@done
  {keep   this}
  xor eax,eax
@@done:
end;

procedure Count(var N: Integer);
begin
  Inc(N); //one more
end;

end.
